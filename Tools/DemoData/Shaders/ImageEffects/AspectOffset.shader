// A colour split: red sampled "_OffsetParams".xy before the pixel, blue .zw after it, green at
// the pixel (the horizontal offsets already corrected for the aspect ratio).
Shader "Hidden/ImageEffects/AspectOffset" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
		_OffsetParams ("Offsets", Vector) = (0, 0, 0, 0)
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
uniform highp vec4 _OffsetParams;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  highp float r = texture2D (_MainTex, xlv_TEXCOORD0 - _OffsetParams.xy).r;
  highp float b = texture2D (_MainTex, xlv_TEXCOORD0 + _OffsetParams.zw).b;
  gl_FragColor = vec4 (r, src.g, b, src.a);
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
uniform highp vec4 _OffsetParams;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  highp float r = texture (_MainTex, xlv_TEXCOORD0 - _OffsetParams.xy).r;
  highp float b = texture (_MainTex, xlv_TEXCOORD0 + _OffsetParams.zw).b;
  _glesFragColor = vec4 (r, src.g, b, src.a);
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
