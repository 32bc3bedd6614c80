// A swirl: inside the ellipse of radius "_CenterRadius".zw around "_CenterRadius".xy the picture
// turns by "_Angle" (radians) times the square of the distance to the rim (1 at the centre).
Shader "Hidden/ImageEffects/Swirl" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
		_CenterRadius ("Centre and radius", Vector) = (0.5, 0.5, 0.3, 0.3)
		_Angle ("Angle", Float) = 0
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _CenterRadius;
uniform highp float _Angle;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 offset = xlv_TEXCOORD0 - _CenterRadius.xy;
  highp float d = length (offset / _CenterRadius.zw);
  if (d < 1.0)
  {
    highp float theta = (1.0 - d) * (1.0 - d) * _Angle;
    highp float s = sin (theta);
    highp float c = cos (theta);
    offset = vec2 (c * offset.x - s * offset.y, s * offset.x + c * offset.y);
  }
  gl_FragColor = texture2D (_MainTex, _CenterRadius.xy + offset);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _CenterRadius;
uniform highp float _Angle;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 offset = xlv_TEXCOORD0 - _CenterRadius.xy;
  highp float d = length (offset / _CenterRadius.zw);
  if (d < 1.0)
  {
    highp float theta = (1.0 - d) * (1.0 - d) * _Angle;
    highp float s = sin (theta);
    highp float c = cos (theta);
    offset = vec2 (c * offset.x - s * offset.y, s * offset.x + c * offset.y);
  }
  _glesFragColor = texture (_MainTex, _CenterRadius.xy + offset);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
	}
	Fallback Off
}
