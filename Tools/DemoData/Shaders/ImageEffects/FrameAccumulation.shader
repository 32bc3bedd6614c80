// Blends the new frame into the accumulation texture it is drawn into, with weight "_AccumOrig":
// the pass never reads its own target ("_AccumTex" is set for it but the blend does the mixing).
Shader "Hidden/ImageEffects/FrameAccumulation" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
		_AccumTex ("Accumulation", 2D) = "white" {}
		_AccumOrig ("Weight of the new frame", Float) = 0.2
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Blend SrcAlpha OneMinusSrcAlpha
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
uniform highp float _AccumOrig;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  gl_FragColor = vec4 (src.rgb, _AccumOrig);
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
uniform highp float _AccumOrig;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  _glesFragColor = vec4 (src.rgb, _AccumOrig);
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
