// The followed level: the previous level (the source) moved towards the measurement
// ("_MeasuredTex") by the rate "_LevelParams".x and held within "_LevelParams".y to .z.
Shader "Hidden/ImageEffects/AdaptiveLevelsFollow" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
		_MeasuredTex ("Measured", 2D) = "white" {}
		_LevelParams ("Rate, lower, upper", Vector) = (0.02, 0.2, 0.6, 0)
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
uniform sampler2D _MeasuredTex;
uniform highp vec4 _LevelParams;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp float previous = texture2D (_MainTex, vec2 (0.5)).r;
  highp float measured = texture2D (_MeasuredTex, vec2 (0.5)).r;
  gl_FragColor = vec4 (clamp (mix (previous, measured, _LevelParams.x), _LevelParams.y, _LevelParams.z));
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
uniform sampler2D _MeasuredTex;
uniform highp vec4 _LevelParams;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp float previous = texture (_MainTex, vec2 (0.5)).r;
  highp float measured = texture (_MeasuredTex, vec2 (0.5)).r;
  _glesFragColor = vec4 (clamp (mix (previous, measured, _LevelParams.x), _LevelParams.y, _LevelParams.z));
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
